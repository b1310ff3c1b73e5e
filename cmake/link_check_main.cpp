// The program of a game folder's link check: it links every object of the folder's library with
// the libraries the folder may use and is never run.
int main() {
    return 0;
}
