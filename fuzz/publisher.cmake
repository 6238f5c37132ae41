zemo_fuzzer(fuzz_catalogue_tools ${CMAKE_CURRENT_LIST_DIR}/fuzz_catalogue_tools.cpp zemo_publisher zemo_refdata)
zemo_fuzzer(fuzz_compile ${CMAKE_CURRENT_LIST_DIR}/fuzz_compile.cpp zemo_publisher zemo_refdata)
