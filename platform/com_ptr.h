// Owning handles for COM interface pointers and BSTRs, so that no caller leaks either.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/com.h"

namespace Ondrix {

// A counted interface pointer: releases on destruction, adds a reference on copy.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a new reference on p.
  explicit ComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  // Adopts a pointer whose reference the caller already owns.
  static ComPtr Attach(T* p) {
    ComPtr r;
    r.p_ = p;
    return r;
  }
  T* Detach() { return std::exchange(p_, nullptr); }
  void Reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }

  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out arguments: releases what is held and hands out the slot.
  T** Put() {
    Reset();
    return &p_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }

  template <class U>
  HRESULT As(REFIID iid, ComPtr<U>* out) const {
    if (!p_) return E_POINTER;
    return p_->QueryInterface(iid, out->PutVoid());
  }

 private:
  T* p_ = nullptr;
};

// An owned BSTR.
class BStr {
 public:
  BStr() = default;
  explicit BStr(std::u16string_view s)
      : b_(SysAllocStringLen(s.data(), static_cast<UINT>(s.size()))) {}
  BStr(const BStr& o) : BStr(o.View()) {}
  BStr(BStr&& o) noexcept : b_(std::exchange(o.b_, nullptr)) {}
  BStr& operator=(BStr o) noexcept {
    std::swap(b_, o.b_);
    return *this;
  }
  ~BStr() { SysFreeString(b_); }

  static BStr Attach(BSTR b) {
    BStr r;
    r.b_ = b;
    return r;
  }
  BSTR Detach() { return std::exchange(b_, nullptr); }
  BSTR Get() const { return b_; }
  // For out arguments: frees what is held and hands out the slot.
  BSTR* Put() {
    SysFreeString(std::exchange(b_, nullptr));
    return &b_;
  }
  UINT Length() const { return SysStringLen(b_); }
  bool Empty() const { return Length() == 0; }
  std::u16string_view View() const {
    return b_ ? std::u16string_view(b_, Length()) : std::u16string_view();
  }
  std::u16string Str() const { return std::u16string(View()); }

 private:
  BSTR b_ = nullptr;
};

// A new BSTR owned by the caller (for out arguments), or null when memory is short.
inline BSTR AllocBstr(std::u16string_view s) {
  return SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
}
// Hands a new copy of text to an out argument; when memory is short *out stays untouched.
inline HRESULT ReturnText(std::u16string_view text, BSTR* out) {
  BSTR copy = AllocBstr(text);
  if (!copy) return E_OUTOFMEMORY;
  *out = copy;
  return S_OK;
}

// The text of a borrowed BSTR; a null BSTR reads as empty.
inline std::u16string_view BstrView(BSTR b) {
  return b ? std::u16string_view(b, SysStringLen(b)) : std::u16string_view();
}
// The text of a borrowed BSTR up to its first U+0000, as a caller that reads it as a
// terminated string sees it; a null BSTR reads as empty.
inline std::u16string_view BstrText(BSTR b) {
  const std::u16string_view all = BstrView(b);
  return all.substr(0, all.find(u'\0'));
}

}  // namespace Ondrix
