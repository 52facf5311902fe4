// Renders the game's SVG icon to a square PNG at build time, with the same SVG rasteriser the
// game draws its sprites with (SDL_image), so the install tree has a bitmap icon for
// desktops that do not read SVG.
//
//   shipguard_rasterise_icon IN.svg OUT.png SIZE
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s IN.svg OUT.png SIZE\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[3]);
    if (size <= 0 || size > 4096) {
        std::fprintf(stderr, "%s: SIZE must be 1 to 4096\n", argv[0]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "%s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
    SDL_RWclose(in);
    if (!picture) {
        std::fprintf(stderr, "%s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    const int saved = IMG_SavePNG(picture, argv[2]);
    SDL_FreeSurface(picture);
    if (saved != 0) {
        std::fprintf(stderr, "%s: %s\n", argv[2], IMG_GetError());
        return 1;
    }
    return 0;
}
