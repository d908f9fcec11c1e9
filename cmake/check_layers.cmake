cmake_minimum_required(VERSION 3.25)
# Fails when a file includes a header of a layer above its own. Run with -DSOURCE_DIR=<src>.
#
# Layers, from the bottom, each a folder of src/: support, configs, the white-label core
# (quorel), the application core (core), the views (views: view models beside their QML), the
# design previews (previews). A file may include its own layer and the layers below it.


# The layer index of a path relative to src/ (a file or an include), or -1 for other paths.
function(layer_of path out)
  set(result -1)
  if(path MATCHES "^previews/")
    set(result 5)
  elseif(path MATCHES "^views/")
    set(result 4)
  elseif(path MATCHES "^quorel/")
    set(result 2)
  elseif(path MATCHES "^core/")
    set(result 3)
  elseif(path MATCHES "^configs/")
    set(result 1)
  elseif(path MATCHES "^support/")
    set(result 0)
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Which lower layers each layer may use besides itself: configs does not use support.
set(allowed_0 "0")
set(allowed_1 "1")
set(allowed_2 "0;1;2")
set(allowed_3 "0;1;2;3")
set(allowed_4 "0;1;2;3;4")
set(allowed_5 "0;1;2;3;4;5")

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(violations "")
foreach(file ${files})
  layer_of(${file} own)
  if(own EQUAL -1)
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" included "${line}")
    layer_of(${included} target)
    if(target EQUAL -1)
      continue()
    endif()
    if(NOT target IN_LIST allowed_${own})
      string(APPEND violations "  ${file} includes ${included}\n")
    endif()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "Includes that run upward between the layers:\n${violations}")
endif()
