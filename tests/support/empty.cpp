// Keeps the test support library non-empty before any helper lands.
namespace vnt_test_support {
int kLinked = 0;
}
