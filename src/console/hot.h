// What the program runs each time it wakes while it idles: at the blinking
// menu (the prompt shown or blanked), and for a key in the line editor.
// The compiler keeps the functions so marked together, so that a wake
// after a moment's idleness, when the processor has forgotten them, finds
// them on a few pages rather than on one page for every file they come
// from; a wake costs less for it. The page's WebAssembly has no such
// pages, and is kept small instead.
#pragma once

#if defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define KAL_HOT __attribute__((hot))
#else
#define KAL_HOT
#endif
