// Root of every K class: lets any engine object be deleted through a base pointer.
#pragma once

class KObjectBase {
public:
    constexpr KObjectBase() = default;
    virtual ~KObjectBase() = default;
};
