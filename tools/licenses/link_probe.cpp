// Linked with the libraries the program links and nothing else, so that `ldd` can tell which ones
// it loads before the program itself is linked.
int main() { return 0; }
