# The compiled limits of the simulator as build settings:
#   cmake -S . -B build-mxwork-40000000 -DKOVRA_MXWORK=40000000
# Each KOVRA_<LIMIT> is a cache setting defaulting to the standard value; the chosen values are
# written once into the generated header runtime/limits.hpp of the build folder, which every
# program includes, and the limits box of CASE.PRN prints them as built. Values the code cannot
# work with are refused here, before anything is built.
#
# Included before project(): the checks need no compiler, so a refused value stops at once.

set(KOVRA_LIMIT_NAMES MXCELL MXACT MXWELL MXWCOM MXTABL MXKREG MXMREG MXFLOT MXFLOX MXWORK)
set(KOVRA_LIMIT_DEFAULT_MXCELL 60000)
set(KOVRA_LIMIT_DEFAULT_MXACT 50000)
set(KOVRA_LIMIT_DEFAULT_MXWELL 100)
set(KOVRA_LIMIT_DEFAULT_MXWCOM 2000)
set(KOVRA_LIMIT_DEFAULT_MXTABL 1001)
set(KOVRA_LIMIT_DEFAULT_MXKREG 50)
set(KOVRA_LIMIT_DEFAULT_MXMREG 50)
set(KOVRA_LIMIT_DEFAULT_MXFLOT 5)
set(KOVRA_LIMIT_DEFAULT_MXFLOX 10)
set(KOVRA_LIMIT_DEFAULT_MXWORK 20000000)
set(KOVRA_LIMIT_DOC_MXCELL "grid cells")
set(KOVRA_LIMIT_DOC_MXACT "active cells")
set(KOVRA_LIMIT_DOC_MXWELL "wells")
set(KOVRA_LIMIT_DOC_MXWCOM "completions of all wells")
set(KOVRA_LIMIT_DOC_MXTABL "segments of a look-up table, lines of a KR or fluid table")
set(KOVRA_LIMIT_DOC_MXKREG "relative-permeability regions")
set(KOVRA_LIMIT_DOC_MXMREG "material-balance regions")
set(KOVRA_LIMIT_DOC_MXFLOT "flow tables")
set(KOVRA_LIMIT_DOC_MXFLOX "values per flow-table axis")
set(KOVRA_LIMIT_DOC_MXWORK "words (doubles) of the work array WORK")

# The smallest value of each limit the code works with: a look-up table needs two lines to
# interpolate, a flow table's rate axis two values.
set(KOVRA_LIMIT_LEAST_MXTABL 2)
set(KOVRA_LIMIT_LEAST_MXFLOX 2)

function(kovra_refuse_limit)
  string(JOIN "" text ${ARGV})
  message(FATAL_ERROR "KOVRA compiled limits: ${text}")
endfunction()

foreach(name IN LISTS KOVRA_LIMIT_NAMES)
  set(KOVRA_${name} ${KOVRA_LIMIT_DEFAULT_${name}} CACHE STRING
      "Compiled limit ${name}: ${KOVRA_LIMIT_DOC_${name}} (default ${KOVRA_LIMIT_DEFAULT_${name}})")
  set(value "${KOVRA_${name}}")
  if(NOT value MATCHES "^[0-9]+$")
    kovra_refuse_limit("KOVRA_${name}=${value} is not a positive whole number.")
  endif()
  string(REGEX REPLACE "^0+([0-9])" "\\1" value "${value}")
  string(LENGTH "${value}" digits)
  # The limits box of CASE.PRN prints each value in eight digits.
  if(digits GREATER 8)
    kovra_refuse_limit("KOVRA_${name}=${KOVRA_${name}} has more than the 8 digits the limits box "
                       "prints (at most 99999999).")
  endif()
  set(least 1)
  if(DEFINED KOVRA_LIMIT_LEAST_${name})
    set(least ${KOVRA_LIMIT_LEAST_${name}})
  endif()
  if(value LESS least)
    kovra_refuse_limit("KOVRA_${name}=${value} is below ${least}, the least the code works with.")
  endif()
  set(L_${name} ${value})
endforeach()

if(L_MXACT GREATER L_MXCELL)
  kovra_refuse_limit("KOVRA_MXACT=${L_MXACT} is above KOVRA_MXCELL=${L_MXCELL}: "
                     "there cannot be more active cells than cells.")
endif()

if(L_MXWELL GREATER L_MXACT)
  kovra_refuse_limit("KOVRA_MXWELL=${L_MXWELL} is above KOVRA_MXACT=${L_MXACT}: the end-of-step "
                     "report keeps the wells' values in its map buffer of MXACT words.")
endif()

# The initialization lays fixed plans in the work array whatever the deck: a radial grid's
# fifteen cell arrays (15*MXCELL+1 words) and the property driver's contact arrays (24*MXACT
# words). A smaller work array stops every such run with the shortfall box.
math(EXPR need "15 * ${L_MXCELL} + 1")
math(EXPR need_props "24 * ${L_MXACT}")
if(need_props GREATER need)
  set(need ${need_props})
endif()
if(L_MXWORK LESS need)
  kovra_refuse_limit("KOVRA_MXWORK=${L_MXWORK} is below ${need} words, the fixed plans of the "
                     "initialization and the property driver at MXCELL=${L_MXCELL}, MXACT=${L_MXACT}.")
endif()

# Products the code forms in 4-byte integers: the flow tables' BHP array, the saturation
# tables' curves.
math(EXPR flbhp "${L_MXFLOX} * ${L_MXFLOX} * ${L_MXFLOX} * ${L_MXFLOX} * ${L_MXFLOT}")
if(L_MXFLOX GREATER 215 OR flbhp GREATER 2147483647)
  kovra_refuse_limit("KOVRA_MXFLOX^4*KOVRA_MXFLOT (the flow tables' BHP values) is beyond a 4-byte "
                     "integer (2147483647).")
endif()
math(EXPR sat "${L_MXTABL} * ${L_MXKREG}")
if(sat GREATER 2147483647)
  kovra_refuse_limit("KOVRA_MXTABL*KOVRA_MXKREG (a saturation table's entries) is beyond a 4-byte "
                     "integer (2147483647).")
endif()

# The global blocks are static storage, which the default code model holds below 2 GiB. An
# estimate from the blocks' shapes (bytes per unit of each limit, rounded up; the rest fixed).
string(CONCAT static_sum "8 * ${L_MXWORK} + 1000 * ${L_MXACT} + 200 * ${L_MXCELL} + 128 * ${sat}"
       " + 16 * ${flbhp} + 2000 * ${L_MXWELL} + 1000 * ${L_MXWCOM} + 800 * ${L_MXMREG} + 16000000")
math(EXPR static_bytes "${static_sum}")
if(static_bytes GREATER 2000000000)
  kovra_refuse_limit("the global blocks of these limits take about ${static_bytes} bytes, more "
                     "than the 2 GiB of static storage a program can hold (KOVRA_MXWORK alone takes "
                     "8 bytes a word).")
endif()

# runtime/limits.hpp in the build folder, found before the source folder's headers.
configure_file(${CMAKE_CURRENT_LIST_DIR}/../runtime/limits.hpp.in
               ${CMAKE_BINARY_DIR}/generated/runtime/limits.hpp @ONLY)
