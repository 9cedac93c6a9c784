// The command groups of glifora-cli, in the order the command list shows them.
#pragma once

#include <vector>

#include "cli/command.hpp"

namespace glifora::cli {

std::vector<Command> folderCommands();      // folders, folders add, folders remove
std::vector<Command> scanCommands();        // scan, unreadable
std::vector<Command> listCommands();        // list
std::vector<Command> faceCommands();        // info, glyphs
std::vector<Command> activationCommands();  // activate, deactivate, active, restore
std::vector<Command> collectionCommands();  // stars, star, unstar, collections, collection add/remove
std::vector<Command> documentCommands();    // doc
std::vector<Command> findCommands();        // find
std::vector<Command> downloadCommands();    // download
std::vector<Command> catalogCommands();     // catalog info
std::vector<Command> embeddingCommands();   // similar, dafont-index
std::vector<Command> previewCommands();     // preview

}  // namespace glifora::cli
