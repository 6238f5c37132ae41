zemo_fuzzer(fuzz_cff ${CMAKE_CURRENT_LIST_DIR}/fuzz_cff.cpp zemo_cli zemo_output)
