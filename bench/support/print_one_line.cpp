// The baseline of a process's own cost: a C++ program that prints one line through the
// standard library and ends, linked with libstdc++ alone.
#include <iostream>

int main() {
    std::cout << "zemo baseline 1.0\n";
    return 0;
}
