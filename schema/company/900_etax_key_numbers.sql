-- The numbers the electronic invoices' management keys are made with: one row holding the last number
-- given out. Every workstation of the company draws from it, so no two invoices get the same key.
CREATE TABLE IF NOT EXISTS 전자세금계산서번호 (
  마지막번호 BIGINT NOT NULL
);
INSERT INTO 전자세금계산서번호 (마지막번호) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM 전자세금계산서번호);
