// The headless script parser: any bytes either parse or give an error, and what the recorder
// writes back out for the parsed commands parses again to the same lines.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  velmora::Script script;
  if (script.append(text, "fuzz.txt")) {
    if (!script.commands().empty()) std::abort();  // nothing of a bad file may play
    return 0;
  }
  // The recorder writes commands with formatCommand; what it writes must play back, unchanged
  // after one more round.
  std::string written;
  for (const auto& command : script.commands()) written += velmora::formatCommand(command) + "\n";
  velmora::Script again;
  if (again.append(written, "written.txt")) std::abort();
  if (again.commands().size() != script.commands().size()) std::abort();
  std::string rewritten;
  for (const auto& command : again.commands()) rewritten += velmora::formatCommand(command) + "\n";
  if (rewritten != written) std::abort();
  return 0;
}
