# cmake -DPROGRAM=EXE -DOUT=FILE.1 -P ManPage.cmake: the manual page the program prints with
# --man-page, as FILE.1 and FILE.1.gz.
execute_process(COMMAND "${PROGRAM}" --man-page OUTPUT_FILE "${OUT}.tmp" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUT}.tmp")
  message(FATAL_ERROR "${PROGRAM} --man-page: ${result}")
endif()
file(RENAME "${OUT}.tmp" "${OUT}")
file(ARCHIVE_CREATE OUTPUT "${OUT}.gz" PATHS "${OUT}" FORMAT raw COMPRESSION GZip)
