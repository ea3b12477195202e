#pragma once
// Which of the definition program's commands it carries out so far. The menus and bars list every
// command; one whose tool is not built yet stays disabled rather than answering with an error.

// True for a command the program carries out.
bool IsDefineCommandBuilt(int id);
