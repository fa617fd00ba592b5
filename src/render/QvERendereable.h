// Anything that draws itself when a deferred queue reaches it.
#pragma once

class CQvERendereable
{
public:
    virtual ~CQvERendereable() = default;
    virtual void Render() = 0;
};
