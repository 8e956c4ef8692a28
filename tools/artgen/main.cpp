// velmora-artgen: writes the whole asset pack into one folder.
//   velmora-artgen --out DIR [--sheet FILE] [--icons DIR] [--jobs N] [--only SUBSTRING]
//   velmora-artgen --preview DIR   (scene stills for reviewing the art; not part of the pack)
// Every run writes the same bytes. MANIFEST is written last and lists every file with its size
// and what it shows. The pack holds only what the game loads: the contact sheet (every picture
// small, for reviewing the art by eye) and the web page's icons are written outside it.
// Every picture is written twice from the same drawing: "name.png" and its 2 × twin "name@2x.png"
// (twice the pixels across, for screens of two pixels a design point and more).
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Catalog.h"
#include "ContactSheet.h"
#include "Preview.h"
#include "Synth.h"
#include "WebIcons.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

struct Result {
  bool ok = false;
  std::string size;      // the MANIFEST's size column
  std::string twinSize;  // a picture's 2 × twin, when it has one
  Picture thumb;
};

// A file that does not open leaves the stream failed and ok false. An empty file gives ok true and
// an empty string, so the caller tests for that as well.
std::string readFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  ok = static_cast<bool>(in) || in.eof();
  return s.str();
}

Result make(const Entry& e, const fs::path& out) {
  Result r;
  const std::string path = (out / e.name).string();
  char buf[64];
  switch (e.kind) {
    case Kind::Png:
    case Kind::Jpeg: {
      const int item = e.item;
      Picture p = render(e.frame, [&](cairo_t* cr) { e.paint(cr, item); });
      r.ok = e.kind == Kind::Png ? writePng(p, path) : writeJpeg(p, path, 90);
      std::snprintf(buf, sizeof buf, "%dx%d", p.width(), p.height());
      r.size = buf;
      // A fitted canvas says so: it is centred on that point of the scene.
      if (e.frame.width == 0) {
        r.size.push_back(' ');
        r.size.append(sizeSpec(e));
      }
      r.thumb = thumbnail(p, 96);
      // Its 2 × twin, from the same drawing.
      const Picture twin = renderTwin(e.frame, p, [&](cairo_t* cr) { e.paint(cr, item); });
      const std::string twinPath = (out / twinName(e.name)).string();
      r.ok = r.ok && (e.kind == Kind::Png ? writePng(twin, twinPath) : writeJpeg(twin, twinPath, 90));
      std::snprintf(buf, sizeof buf, "%dx%d", twin.width(), twin.height());
      r.twinSize = buf;
      break;
    }
    case Kind::Sound: {
      std::vector<float> samples(static_cast<size_t>(e.seconds * kSampleRate + 0.5));
      e.synth(samples);
      const std::string mp3 = encodeMp3(samples);
      r.ok = !mp3.empty() && writeFileAtomic(path, mp3);
      if (mp3.empty()) std::fprintf(stderr, "artgen: LAME could not encode %s\n", e.name.c_str());
      std::snprintf(buf, sizeof buf, "%zu samples %d Hz%s", samples.size(), kSampleRate,
                    e.loops ? " loop" : "");
      r.size = buf;
      break;
    }
    case Kind::Particles: {
      const std::string text = e.text();
      r.ok = writeFileAtomic(path, text);
      r.size = std::to_string(text.size()) + " bytes";
      break;
    }
    case Kind::Copy: {
      bool read = false;
      const std::string bytes = readFile(e.source, read);
      if (!read || bytes.empty()) {
        std::fprintf(stderr, "artgen: cannot read %s\n", e.source.c_str());
        break;
      }
      r.ok = writeFileAtomic(path, bytes);
      r.size = std::to_string(bytes.size()) + " bytes";
      break;
    }
  }
  return r;
}

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Png:
    case Kind::Jpeg:
      return "picture";
    case Kind::Sound:
      return "sound";
    case Kind::Particles:
      return "particles";
    case Kind::Copy:
      return "file";
  }
  return "?";
}

constexpr const char* kUsage =
    "usage: %s --out DIR [--sheet FILE] [--icons DIR] [--jobs N] [--only SUBSTRING] | --preview DIR\n";

}  // namespace

int main(int argc, char** argv) {
  std::string outDir, only, sheetPath, iconDir;
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
      outDir = argv[++i];
    else if (!std::strcmp(argv[i], "--sheet") && i + 1 < argc)
      sheetPath = argv[++i];
    else if (!std::strcmp(argv[i], "--icons") && i + 1 < argc)
      iconDir = argv[++i];
    else if (!std::strcmp(argv[i], "--jobs") && i + 1 < argc)
      jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
      only = argv[++i];
    else if (!std::strcmp(argv[i], "--preview") && i + 1 < argc)
      return writePreviews(argv[++i]) ? 0 : 1;
    else {
      std::fprintf(stderr, kUsage, argv[0]);
      return 2;
    }
  }
  if (outDir.empty()) {
    std::fprintf(stderr, kUsage, argv[0]);
    return 2;
  }

  const std::vector<Entry>& rows = catalogue();
  std::set<std::string> names;
  for (const Entry& e : rows) {
    if (!names.insert(e.name).second) {
      std::fprintf(stderr, "artgen: %s is listed twice\n", e.name.c_str());
      return 1;
    }
  }

  const fs::path out(outDir);
  for (const fs::path& dir : {out / "fonts", fs::path(sheetPath).parent_path(), fs::path(iconDir)}) {
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    if (ec) {
      std::fprintf(stderr, "artgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
      return 1;
    }
  }

  std::vector<Result> results(rows.size());
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i; (i = next++) < rows.size();) {
      if (!only.empty() && rows[i].name.find(only) == std::string::npos) continue;
      results[i] = make(rows[i], out);
    }
  };
  std::vector<std::thread> pool;
  for (unsigned j = 0; j < jobs; ++j) pool.emplace_back(worker);
  for (auto& t : pool) t.join();

  if (!only.empty()) return 0;  // a partial run writes no manifest

  int failed = 0;
  for (size_t i = 0; i < rows.size(); ++i) failed += !results[i].ok;
  if (failed) {
    std::fprintf(stderr, "artgen: %d files could not be made; no MANIFEST written\n", failed);
    return 1;
  }

  if (!sheetPath.empty()) {
    std::vector<SheetItem> sheet;
    for (size_t i = 0; i < rows.size(); ++i)
      if (results[i].thumb.surface()) sheet.push_back({rows[i].name, &results[i].thumb});
    if (!writeContactSheet(sheet, sheetPath)) return 1;
  }
  if (!iconDir.empty() && !writeWebIcons(iconDir)) return 1;
  // The pack holds only this catalogue: what an earlier run listed and this one does not (a
  // picture since dropped) goes, and the sheet earlier generators wrote into the pack. Nothing
  // else in the folder is touched.
  for (size_t i = 0; i < rows.size(); ++i)
    if (!results[i].twinSize.empty()) names.insert(twinName(rows[i].name));
  std::vector<std::string> stale = {"contact-sheet.png"};
  bool hadManifest = false;
  std::istringstream before(readFile((out / "MANIFEST").string(), hadManifest));
  for (std::string line; hadManifest && std::getline(before, line);)
    if (!line.empty() && line[0] != '#') stale.push_back(line.substr(0, line.find('\t')));
  for (const std::string& name : stale) {
    std::error_code ec;
    if (!names.count(name) && name.find("..") == std::string::npos) fs::remove(out / name, ec);
  }

  std::string manifest =
      "# Velmora asset pack, written by velmora-artgen. One file a line:\n"
      "# name<TAB>kind<TAB>size<TAB>what it shows or plays\n";
  for (size_t i = 0; i < rows.size(); ++i) {
    manifest +=
        rows[i].name + "\t" + kindName(rows[i].kind) + "\t" + results[i].size + "\t" + rows[i].what + "\n";
    if (!results[i].twinSize.empty())
      manifest += twinName(rows[i].name) + "\t" + kindName(rows[i].kind) + "\t" + results[i].twinSize +
                  "\t2x twin of " + rows[i].name + "\n";
  }
  if (!writeFileAtomic((out / "MANIFEST").string(), manifest)) return 1;
  std::printf("artgen: %zu files in %s\n", rows.size(), outDir.c_str());
  return 0;
}
