# Builds gfortran_oracle.f90 with gfortran, runs it on gfortran_cases.txt and compares its
# output with the committed gfortran_table.txt (the table the runtime's tests use).
# cmake -DGFORTRAN=... -DSOURCE=<this folder> -DWORK=<scratch folder> -P gfortran_oracle.cmake
# Add -DUPDATE=ON to rewrite the committed table instead.
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${GFORTRAN} -ffree-line-length-none ${SOURCE}/gfortran_oracle.f90 -o ${WORK}/gfortran_oracle
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gfortran could not build the oracle")
endif()
execute_process(
  COMMAND ${WORK}/gfortran_oracle
  INPUT_FILE ${SOURCE}/gfortran_cases.txt
  OUTPUT_FILE ${WORK}/gfortran_table.txt
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the oracle failed")
endif()
if(UPDATE)
  file(COPY_FILE ${WORK}/gfortran_table.txt ${SOURCE}/gfortran_table.txt)
  return()
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/gfortran_table.txt ${SOURCE}/gfortran_table.txt
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gfortran's output differs from gfortran_table.txt: see ${WORK}/gfortran_table.txt")
endif()
