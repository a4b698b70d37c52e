# What the browser build needs beyond emscripten's own system libraries, which Debian ships
# built (nothing is fetched: emscripten's ports are not used).
if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "BRUME_WEB builds with emscripten: use the web preset")
endif()

# The JSON library is header-only. Emscripten searches only its own system root, and the host's
# /usr/include cannot be put on the path (its C library headers would shadow emscripten's), so
# the library's headers are copied into the build folder.
find_path(BRUME_HOST_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT BRUME_HOST_NLOHMANN_INCLUDE)
    message(FATAL_ERROR "nlohmann/json.hpp not found in /usr/include: run scripts/setup")
endif()
file(COPY ${BRUME_HOST_NLOHMANN_INCLUDE}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/host-include)
add_library(nlohmann_json_web INTERFACE)
target_include_directories(nlohmann_json_web SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/host-include)
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json_web)
