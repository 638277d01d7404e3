 ARM , ARM , 0 , 0 , 0 , 0 , 0 
 ARM , ARM , 0 , 180 , 0 , 0 , 0 
