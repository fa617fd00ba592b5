#pragma once
// The assistant's part in every screen change: the entered or refreshed
// screen's messages are evaluated and marked seen, and a screen the manager
// can hand over gets the staff frame in its lower left corner.
class IQvnScreen;

class CQvnSIPController
{
public:
    void OnScreenEnter(IQvnScreen* screen);
};
