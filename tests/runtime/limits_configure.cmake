# Configures the project with compiled limits the code cannot work with and expects each to be
# refused with its message before anything is built; then configures one accepted non-default
# work array and expects the generated header to hold it.
#   cmake -DSOURCE=<project root> -DWORK=<scratch folder> -DGENERATOR=<generator> -P limits_configure.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Each case: the settings (separated by "|"), then the text the refusal must hold.
set(cases
  "KOVRA_MXWORK=1000|KOVRA_MXWORK=1000 is below 1200000 words"
  "KOVRA_MXCELL=2000000|KOVRA_MXWORK=20000000 is below 30000001 words"
  "KOVRA_MXWORK=123456789|KOVRA_MXWORK=123456789 has more than the 8 digits"
  "KOVRA_MXACT=0|KOVRA_MXACT=0 is below 1"
  "KOVRA_MXTABL=1|KOVRA_MXTABL=1 is below 2"
  "KOVRA_MXWELL=-5|KOVRA_MXWELL=-5 is not a positive whole number"
  "KOVRA_MXKREG=5e3|KOVRA_MXKREG=5e3 is not a positive whole number"
  "KOVRA_MXACT=70000|KOVRA_MXACT=70000 is above KOVRA_MXCELL=60000"
  "KOVRA_MXWELL=60000|KOVRA_MXWELL=60000 is above KOVRA_MXACT=50000"
  "KOVRA_MXFLOX=300|beyond a 4-byte integer"
  "KOVRA_MXFLOX=100|KOVRA_MXFLOT=500|beyond a 4-byte integer"
  "KOVRA_MXWORK=99999999|KOVRA_MXCELL=2000000|KOVRA_MXACT=2000000|more than the 2 GiB of static storage")

set(n 0)
foreach(case IN LISTS cases)
  math(EXPR n "${n} + 1")
  string(REPLACE "|" ";" parts "${case}")
  list(POP_BACK parts expected)
  set(defines "")
  foreach(setting IN LISTS parts)
    list(APPEND defines "-D${setting}")
  endforeach()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/refused-${n} -G ${GENERATOR} -DKOVRA_TESTS=OFF ${defines}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \n]+" " " text "${out}${err}")
  if(rc EQUAL 0)
    message(FATAL_ERROR "${defines}: configured, expected the refusal \"${expected}\"")
  endif()
  string(FIND "${text}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${defines}: refused without \"${expected}\":\n${out}${err}")
  endif()
  if(EXISTS ${WORK}/refused-${n}/generated/runtime/limits.hpp)
    message(FATAL_ERROR "${defines}: refused, but wrote the limits header")
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/accepted -G ${GENERATOR} -DKOVRA_TESTS=OFF
          -DKOVRA_MXWORK=40000000 -DKOVRA_MXFLOX=12
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "KOVRA_MXWORK=40000000 refused:\n${out}${err}")
endif()
file(READ ${WORK}/accepted/generated/runtime/limits.hpp header)
foreach(line "constexpr int MXWORK = 40000000;" "constexpr int MXFLOX = 12;" "constexpr int MXCELL = 60000;")
  string(FIND "${header}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the generated limits header lacks \"${line}\":\n${header}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
