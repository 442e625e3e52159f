// Registration of the figure shapes' classes.
#pragma once

// The core's classes and every class of the shapes, by name for reading and
// by type id for the factory (again each time, so that the ids are these
// classes' whatever was registered for them before). figure_register_all
// adds the libraries above.
void zm_register_shape_classes();
