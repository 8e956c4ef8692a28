/*
 * Turns what the game asks of its services into the WHAT part of events.log lines. The two text
 * functions only translate a recorded call, and the observers set in Run::start add the result to
 * the log. FileEventRecorder stands in front of the real file service, forwards each write and
 * logs it only once it has succeeded.
 */
#include "EventRecorders.h"

namespace velmora {

std::string audioEventText(const vel::AudioCall& c) {
  const std::string loop = std::string(" loop=") + (c.loop ? "1" : "0");
  if (c.name == "playBackgroundMusic") return "music " + escapeField(c.file) + loop;
  if (c.name == "pauseBackgroundMusic") return "music-pause";
  if (c.name == "resumeBackgroundMusic") return "music-resume";
  if (c.name == "setBackgroundMusicVolume") return "music-volume " + formatLevel(c.volume);
  if (c.name == "playEffect")
    return "effect " + escapeField(c.file) + loop + " pitch=" + formatLevel(c.pitch) +
           " pan=" + formatLevel(c.pan) + " gain=" + formatLevel(c.gain);
  if (c.name == "stopAllEffects") return "stop-effects";
  if (c.name == "stopEffect") return "stop-effect " + escapeField(c.file);
  if (c.name == "setEffectsVolume") return "effects-volume " + formatLevel(c.volume);
  // Any other call is logged by its bare name, so a new one shows up in the log without a branch
  // here.
  return c.name;
}

std::string bridgeEventText(const vel::BridgeCall& c, const std::string& writableDir) {
  if (c.name == "showBanner") return "banner " + (c.args.empty() ? std::string() : c.args[0]);
  if (c.name == "showAdmobFullscreen") return "admob";
  if (c.name == "showChartboostFullscreen") return "chartboost";
  if (c.name == "shareFacebook") {
    std::string text = "share ";
    for (size_t i = 0; i < c.args.size(); ++i) {
      if (i > 0) text += '|';
      const std::string& arg = c.args[i];
      // Only the fifth argument is tested as a path. With writableDir "/out/writable/",
      // "/out/writable/a.png" becomes "writable/a.png"; the empty check is needed because an empty
      // prefix would match every path.
      const bool inWritable =
          i == 4 && !writableDir.empty() && arg.compare(0, writableDir.size(), writableDir) == 0;
      text += escapeField(inWritable ? "writable/" + arg.substr(writableDir.size()) : arg, "|");
    }
    return text;
  }
  return c.name;
}

bool FileEventRecorder::writeFileAtomic(const std::string& path, const vel::Bytes& bytes) {
  if (!_inner.writeFileAtomic(path, bytes)) return false;
  noteWritten(path);
  return true;
}

vel::FileService::NewFile FileEventRecorder::writeFileNew(const std::string& path, const vel::Bytes& bytes) {
  const NewFile result = _inner.writeFileNew(path, bytes);
  if (result == NewFile::Written) noteWritten(path);
  return result;
}

void FileEventRecorder::noteWritten(const std::string& path) {
  std::string folder = _inner.writablePath();
  // An absolute path outside the folder reaches neither branch and leaves no event.
  if (path.compare(0, folder.size(), folder) == 0) {
    _log.add("file", escapeField(path.substr(folder.size())));
  } else if (!path.empty() && path.front() != '/') {
    _log.add("file", escapeField(path));  // a relative name lands inside the writable folder
  }
}

}  // namespace velmora
