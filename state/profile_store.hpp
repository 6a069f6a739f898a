#pragma once

#include <string_view>

namespace qb {

class Store;

// The player's money, kilometres, cars and packages as the saved keys hold them. Every writer of
// money or ownership goes through here, so the rules live in one place: the balance saturates at
// the limits of a 32-bit integer, a purchase is checked before anything is written, and a car is
// owned only when its key holds exactly 1.
class ProfileStore {
 public:
  explicit ProfileStore(Store& store) : store_(store) {}

  int money() const;
  // Adds (or with a negative amount takes) money and writes it back at once; the sum saturates
  // instead of wrapping, so a large reward never turns the balance negative.
  void addMoney(int amount);
  int km() const;

  bool owns(int car) const;
  void grant(int car);
  int selectedCar() const;
  void select(int car);
  // Packages held of one colour ("Red", "Green", "Blue").
  int packages(std::string_view colour) const;

  // Buys a car with money: only when the balance reaches `price` and the kilometres driven reach
  // `kmNeeded`; the price is taken, kilometres are not. False (nothing written) otherwise.
  bool buyWithMoney(int car, int price, int kmNeeded);
  // Unlocks a car with packages: only when `quantity` of `colour` are held; none are taken.
  bool buyWithPackages(int car, std::string_view colour, int quantity);

 private:
  Store& store_;
};

}  // namespace qb
