// The 3-D match controller.
#pragma once

class CQvnSimMain
{
public:
    CQvnSimMain();
    virtual ~CQvnSimMain();
    CQvnSimMain(const CQvnSimMain&) = delete;
    CQvnSimMain& operator=(const CQvnSimMain&) = delete;
};

// The one match controller; null before the application makes it.
extern CQvnSimMain* g_pQvnSimMain;
