// Linked with the libraries of one layer and of the layers below it only
// (tests/CMakeLists.txt): the link fails when a layer uses a symbol that only
// a higher layer defines.
int main() { return 0; }
