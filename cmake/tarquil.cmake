# Shared build rules: warnings, sanitizers, platform file selection, tests.

add_library(tarquil_options INTERFACE)
target_compile_options(tarquil_options INTERFACE -Wall -Wextra)
target_include_directories(tarquil_options INTERFACE "${CMAKE_SOURCE_DIR}")
if(TARQUIL_SANITIZE)
  target_compile_options(tarquil_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tarquil_options INTERFACE -fsanitize=address,undefined)
endif()
# The fuzz preset: every library instrumented for libFuzzer's coverage and
# sanitized; the fuzz targets alone link its driver (tests/fuzz).
if(TARQUIL_FUZZ)
  target_compile_options(tarquil_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
    "-fsanitize-coverage-ignorelist=${CMAKE_SOURCE_DIR}/tests/fuzz/coverage-ignore.txt"
    "-fsanitize-ignorelist=${CMAKE_SOURCE_DIR}/tests/fuzz/sanitize-ignore.txt")
  target_link_options(tarquil_options INTERFACE -fsanitize=address,undefined)
endif()
if(WIN32)
  target_compile_definitions(tarquil_options INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
  # One self-contained .exe: C++ runtime, winpthreads and libgomp linked in.
  target_link_options(tarquil_options INTERFACE -static)
endif()

# Keep only the sources meant for this platform: "-windows.cpp" / "-posix.cpp".
function(tarquil_platform_filter out)
  set(kept)
  foreach(src IN LISTS ARGN)
    if(WIN32 AND src MATCHES "-posix\\.cpp$")
      continue()
    endif()
    if(NOT WIN32 AND src MATCHES "-windows\\.cpp$")
      continue()
    endif()
    list(APPEND kept "${src}")
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

# tarquil_library(name [DEPS lib...] [EXCLUDE file...]): every .cpp below the
# current folder but the excluded ones (a program's entry, say).
function(tarquil_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c" "${CMAKE_CURRENT_SOURCE_DIR}/*.S")
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM srcs "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
  endforeach()
  tarquil_platform_filter(srcs ${srcs})
  set_property(GLOBAL APPEND PROPERTY TARQUIL_LIBRARIES ${name})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC tarquil_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tarquil_options ${ARG_DEPS})
  endif()
endfunction()

# tarquil_test(name [LIBS lib...] [LABELS label...] [EXCLUDE file...]): every
# .cpp in the current test folder but the excluded ones (the window tests
# that run as programs of their own) as one GoogleTest program, its cases
# registered with CTest.
function(tarquil_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS;SOURCES;EXCLUDE" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM srcs "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
  endforeach()
  tarquil_platform_filter(srcs ${srcs})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE tarquil_options tarquil_test_support ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE TARQUIL_TESTDATA="${TARQUIL_TESTDATA}" TARQUIL_DOCS="${TARQUIL_DOCS}")
  set(props)
  if(ARG_LABELS)
    set(props PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 120
    ${props})
endfunction()
