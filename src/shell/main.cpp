// Zonaklok: start-up.
#include <cstdio>

int main() {
    std::fprintf(stderr, "zonaklok: the window is not built yet\n");
    return 1;
}
