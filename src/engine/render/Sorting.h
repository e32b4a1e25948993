#pragma once
namespace cb {
/// A renderer's draw order, which also decides which collider the pointer hits.
class SortingSource {
public:
    virtual ~SortingSource() = default;
    virtual int sortingOrder() const = 0;
};
}  // namespace cb
