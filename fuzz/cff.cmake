zemo_fuzzer(fuzz_cff ${CMAKE_CURRENT_LIST_DIR}/fuzz_cff.cpp zemo_test_support zemo_output)
