# Warnings and sanitizers apply to every target of ours, not to the libraries we link.
add_library(tilegame_options INTERFACE)
target_compile_options(tilegame_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough
  # g++ 12 reports string copies it has inlined as overlapping at -O2 (a known false positive).
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
if(TILEGAME_SANITIZE)
  target_compile_options(tilegame_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # Without position independence: the sanitizers' many static records made each test program's
  # relocation table alone some 450 MB.
  target_link_options(tilegame_options INTERFACE -fsanitize=address,undefined -no-pie)
else()
  # Release programs keep only the code they reach: the game's binary is 2.4 MB smaller and maps
  # about 1.5 MB fewer pages.
  target_compile_options(tilegame_options INTERFACE $<$<CONFIG:Release>:-ffunction-sections> $<$<CONFIG:Release>:-fdata-sections>)
  target_link_options(tilegame_options INTERFACE $<$<CONFIG:Release>:-Wl,--gc-sections>)
endif()
