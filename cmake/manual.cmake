# Writes the manual page of the administration command from its own help:
#   cmake -DPROGRAMA=<orcamentos-admin> -DSAIDA=<file> -P manual.cmake
execute_process(COMMAND ${PROGRAMA} ajuda --formato man OUTPUT_FILE ${SAIDA} RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 0)
  file(REMOVE ${SAIDA})
  message(FATAL_ERROR "${PROGRAMA} ajuda --formato man: ${resultado}")
endif()
