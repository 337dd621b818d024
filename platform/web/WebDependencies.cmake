# The libraries the engine finds as Debian packages on the desktop, made for
# WebAssembly: pugixml compiled from its Debian source package (unpacked into
# SNOUTDASH_PUGIXML_SOURCE by scripts/web.sh), the header-only nlohmann-json
# from SNOUTDASH_JSON_INCLUDE. The browser build runs on one thread.
set(SNOUTDASH_PUGIXML_SOURCE "" CACHE PATH "pugixml's unpacked source (the folder holding src/pugixml.cpp)")
set(SNOUTDASH_JSON_INCLUDE "" CACHE PATH "a folder holding nlohmann/json.hpp")
if(NOT EXISTS "${SNOUTDASH_PUGIXML_SOURCE}/src/pugixml.cpp")
  message(FATAL_ERROR "SNOUTDASH_PUGIXML_SOURCE must name pugixml's source folder (scripts/web.sh fetches it)")
endif()
if(NOT EXISTS "${SNOUTDASH_JSON_INCLUDE}/nlohmann/json.hpp")
  message(FATAL_ERROR "SNOUTDASH_JSON_INCLUDE must name a folder holding nlohmann/json.hpp")
endif()

add_library(pugixml_web STATIC "${SNOUTDASH_PUGIXML_SOURCE}/src/pugixml.cpp")
target_include_directories(pugixml_web SYSTEM PUBLIC "${SNOUTDASH_PUGIXML_SOURCE}/src")
target_compile_options(pugixml_web PRIVATE -w)
add_library(pugixml::pugixml ALIAS pugixml_web)

add_library(nlohmann_json_web INTERFACE)
target_include_directories(nlohmann_json_web SYSTEM INTERFACE "${SNOUTDASH_JSON_INCLUDE}")
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json_web)

add_library(Threads::Threads INTERFACE IMPORTED)

# What the toolchain's older standard library lacks, for every source.
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/platform/web/StandardLibraryGaps.h")
# The engine and the game catch exceptions (the control server answers a bad request
# with an error, as on the desktop); emscripten leaves catching off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# clang (this toolchain) reports a game class's init overload that hides the engine's
# init(); gcc, which builds the desktop, does not, and the hiding is what the game means.
add_compile_options(-Wno-overloaded-virtual)
