# Imported targets for the Debian libraries the platform layer uses.
# Only engine/ links these; src/ sees engine/ alone.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE IMPORTED_TARGET SDL2_image)
# PNG pictures are read and written with libpng itself, straight into a texture.
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
# JPEG pictures are read and written with libjpeg-turbo's TurboJPEG interface,
# straight into a texture.
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
# Packed pictures (engine/assets/PackedPicture) are zstd frames.
pkg_check_modules(ZSTD REQUIRED IMPORTED_TARGET libzstd)
pkg_check_modules(SDL2_TTF IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(LUA IMPORTED_TARGET lua5.4)
pkg_check_modules(INIH REQUIRED IMPORTED_TARGET inih)
pkg_check_modules(LIBZIP IMPORTED_TARGET libzip)
# Movies: VP8 pictures (libvpx), Vorbis sound (libvorbis, libvorbisenc) and
# colour conversion (libyuv, which has no pkg-config file). The program
# takes libyuv from its static archive: only the few converters used are
# linked in, and it loads neither libyuv nor the JPEG library it would bring
# at start. The archive cannot go into a shared library, so the shared test
# build links the shared one.
pkg_check_modules(VPX IMPORTED_TARGET vpx)
pkg_check_modules(VORBISENC IMPORTED_TARGET vorbisenc vorbis ogg)
find_path(LIBYUV_INCLUDE_DIR libyuv.h)
if(BUILD_SHARED_LIBS)
  find_library(LIBYUV_LIBRARY yuv)
else()
  find_library(LIBYUV_LIBRARY NAMES libyuv.a yuv)
endif()
# pixman composes the frame: SIMD scaling, transforms and Porter-Duff blending.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
pkg_check_modules(NETTLE IMPORTED_TARGET nettle)
# LZMA-alone packing of files (engine/platform/Lzma).
pkg_check_modules(LZMA REQUIRED IMPORTED_TARGET liblzma)
find_package(nlohmann_json 3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
find_package(Threads REQUIRED)
