#pragma once
// The style's standard pictures (dialog buttons, a file dialog's tool buttons, message box icons)
// loaded when they are first painted: the style otherwise looks them up in the icon theme and
// decodes every size of each at the window's making, before the window can show. The pictures
// and every size are the style's own.
namespace platform {

// Makes the application's style hand out its standard pictures so; called once after the
// QApplication is made, before the first window.
void UseLazyStandardIcons();

}  // namespace platform
