zemo_fuzzer(fuzz_catalogue ${CMAKE_CURRENT_LIST_DIR}/fuzz_catalogue.cpp zemo_cli zemo_engine zemo_refdata)
