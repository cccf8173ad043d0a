-- Vehicles by dispatch number, as the service's cargo links name them.
CREATE TABLE IF NOT EXISTS maincar_tbl (
  number VARCHAR(50) NOT NULL PRIMARY KEY
);
