#pragma once

// Markup documents: the node tree with its queries and accessors, and the
// qel text format that reads and writes it.

#include <molv/markup/node.hpp>
#include <molv/markup/qel.hpp>
