// Compiled once against each library above the platform layer (cmake/LayerChecks.cmake): SDL,
// Cairo and Pango are private backends of src/platform, so none of their headers may be
// visible here. A library that declares one of them as a public dependency breaks the build.

#if __has_include(<SDL.h>)
#error "SDL's headers are visible above the platform layer: declare SDL as a BACKEND of its platform library"
#endif
#if __has_include(<cairo.h>)
#error "Cairo's headers are visible above the platform layer: declare Cairo as a BACKEND of its platform library"
#endif
#if __has_include(<pango/pangocairo.h>)
#error "Pango's headers are visible above the platform layer: declare Pango as a BACKEND of its platform library"
#endif
