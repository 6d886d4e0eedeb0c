// Prints one of the page scripts for the script tests: "bridge" or
// "mute <0|1>".
#include <cstdio>
#include <cstring>
#include <string>

#include "client/browser/render_process/page_audio_mute.h"
#include "client/browser/render_process/page_scripts.h"

int main(int argc, char** argv) {
  std::string script;
  if (argc == 2 && std::strcmp(argv[1], "bridge") == 0) {
    script = comp::BridgeExtensionScript();
  } else if (argc == 3 && std::strcmp(argv[1], "mute") == 0) {
    script = comp::PageAudioMuteScript(std::strcmp(argv[2], "1") == 0);
  } else {
    std::fprintf(stderr, "usage: print_page_script bridge | mute 0|1\n");
    return 2;
  }
  std::fwrite(script.data(), 1, script.size(), stdout);
  return 0;
}
