/*
 * Joins file, path and problem into one message, with an empty path shown as "/".
 */
#include "engine/reflect/ContentError.h"

namespace engine {

namespace {
std::string Compose(const std::string& file, const std::string& path, const std::string& problem) {
    return file + ": at " + (path.empty() ? std::string("/") : path) + ": " + problem;
}
}  // namespace

// The base initialises first, so Compose reads the strings before they are moved.
ContentError::ContentError(std::string file, std::string jsonPath, std::string problem)
    : std::runtime_error(Compose(file, jsonPath, problem)),
      file_(std::move(file)),
      jsonPath_(std::move(jsonPath)),
      problem_(std::move(problem)) {}

}  // namespace engine
