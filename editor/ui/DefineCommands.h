#pragma once
// The definition program's command dispatcher: the one place where menu items, toolbar buttons,
// accelerators and posted commands take effect. A command the program does not carry out yet is
// disabled in the menus and bars and ignored here.

// Runs command `id`. False when the dispatcher does not take it.
bool DefineOnCmdMsg(int id);

#include <string>

// The path that command 3020 opens: the command line's file.
void SetCommandLineFile(const std::string& path);
// The main window's title: the data file's name, or "(untitled)", and the program's name.
void UpdateDefineTitle();
