# Compiles design_key_samples.cpp once per sample: GS_SAMPLE_PRESENT must compile, every other
# sample must fail on its key.
set(failing MISSPELT OTHER_PRESET NOT_IN_EVERY_PRESET TEXT_STYLE_OF_ANOTHER_PRESET KEY_AT_RUN_TIME)
function(compile_sample name result output)
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SOURCE_DIR} -DGS_SAMPLE_${name} ${SAMPLE}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

compile_sample(PRESENT code out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the keys that the presets have do not compile:\n${out}")
endif()
foreach(sample IN LISTS failing)
  compile_sample(${sample} code out)
  if(code EQUAL 0)
    message(FATAL_ERROR "sample ${sample} compiled, but its key is not one of its preset")
  endif()
  if(NOT out MATCHES "not a constant expression|is not a member|not a constant|call to consteval")
    message(FATAL_ERROR "sample ${sample} failed for another reason:\n${out}")
  endif()
  message(STATUS "sample ${sample}: refused")
endforeach()
