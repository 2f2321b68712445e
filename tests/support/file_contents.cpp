/*
 * Copies the file through stream buffer iterators, which keep whitespace and line ends unchanged.
 */
#include "support/file_contents.h"

#include <fstream>
#include <iterator>

std::string file_contents(std::filesystem::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}
