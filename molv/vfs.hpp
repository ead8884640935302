#pragma once

// Virtual files: the interface, disk files and memory files.

#include <molv/vfs/file.hpp>
#include <molv/vfs/fs-file.hpp>
#include <molv/vfs/memory-file.hpp>
