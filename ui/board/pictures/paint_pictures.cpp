// velmora-paint-pictures <folder>: paints the game's two shipped pictures into
// the folder (the build puts them next to the game program).
#include <raylib.h>

#include <cstdio>

#include "ui/board/pictures/shipped_pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: velmora-paint-pictures <folder>\n", stderr);
    return 2;
  }
  SetTraceLogLevel(LOG_WARNING);
  if (!velmora::WriteShippedPictures(argv[1])) {
    std::fprintf(stderr, "could not write the pictures into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
