# cmake -DPACKER=<avgpack> -DCONTENT=<content folder> -DOUT=<folder> -DSTAMP=<file> -P PackSample.cmake
# Packs the whole sample afresh into OUT; the stamp records how many files
# that pack wrote. The sample tests share the folder (a CTest fixture).
file(REMOVE_RECURSE ${OUT})
file(REMOVE ${STAMP})
execute_process(COMMAND ${PACKER} --content ${CONTENT} --out ${OUT} --stamp ${STAMP}
                RESULT_VARIABLE code OUTPUT_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "avgpack failed (${code}) packing ${CONTENT} into ${OUT}")
endif()
