#pragma once

class TWuxOGR;
class TWuxOGR_API;
class TWuxOGR_target;

// Makes a new adapter of one file kind, the caller's, bound to the driver
// and to the exchange facade the driver is bound to (null when it is bound
// to none); null when the kind needs a facade and there is none.
using TAdapterFactory = TWuxOGR_target* (*)(TWuxOGR* driver, TWuxOGR_API* facade);

// The translation driver's table of adapter factories by file kind, through
// which it makes its sources and targets without knowing any adapter. The
// library's start-up unit fills it as the library is loaded; the table is
// built on first use, so it does not matter which of them starts first.
// Not exported.
void AddAdapterFactory(int kind, TAdapterFactory factory);

// A new adapter of the kind from its factory; null for a kind without one.
TWuxOGR_target* MakeAdapterOfKind(int kind, TWuxOGR* driver, TWuxOGR_API* facade);
