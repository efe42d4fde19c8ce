// Stands in for the system information tool in the About window's Windows test: it leaves a file named after
// itself with ".started" appended, and ends.

#include <fstream>
#include <string>

int main(int, char* argv[]) {
    std::ofstream(std::string(argv[0]) + ".started");
}
