// Placeholder: this script layer is still empty.
