#pragma once
// The results program's tools for the pictures of its page and the settings page of its project
// labels, and the identification of the open problem that project labels show.

// Fills the view's picture hooks and the project labels' identification source.
void InstallPictureTools();
